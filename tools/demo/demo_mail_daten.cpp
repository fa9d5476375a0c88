// The texts of the demo's mail window (group "DemoMail") in the five
// languages, the sample mail included.

#include "tools/sprachdatei/sprachdateibauer.h"

using Tervani::SprachdateiBauer;
using Tervani::SprachTexte;

namespace {

SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

} // namespace

void fuelleDemoMail(SprachdateiBauer &b)
{
    const QString g = QStringLiteral("DemoMail");
    b.text(g, "1", t("Von:", "De :", "Da:", "From:", "De:"));
    b.text(g, "2", t("An:", "À :", "A:", "To:", "Para:"));
    b.text(g, "3", t("Betreff:", "Objet :", "Oggetto:", "Subject:", "Asunto:"));
    b.text(g, "4", t("Text:", "Texte :", "Testo:", "Text:", "Texto:"));
    b.text(g, "5", t("&Senden", "&Envoyer", "&Invia", "&Send", "&Enviar"));
    b.text(g, "6", t("Beim Server $$$$$ angekommen", "Arrivé au serveur $$$$$", "Arrivato al server $$$$$",
                     "Arrived at server $$$$$", "Llegado al servidor $$$$$"));
    b.text(g, "7", t("Die Mail ist angekommen.", "Le courriel est arrivé.", "La mail è arrivata.",
                     "The mail has arrived.", "El correo ha llegado."));
    b.text(g, "8", t("Die Mail wurde NICHT gesendet.", "Le courriel n'a PAS été envoyé.", "La mail NON è stata inviata.",
                     "The mail was NOT sent.", "El correo NO se ha enviado."));
    b.text(g, "9", t("Tervani Demo – Mail", "Démo Tervani – courriel", "Demo Tervani – posta", "Tervani Demo – mail",
                     "Demo de Tervani – correo"));
    b.text(g, "10", t("Grüße aus Zürich", "Salutations de Zurich", "Saluti da Zurigo", "Greetings from Zürich",
                      "Saludos desde Zúrich"));
    b.text(g, "11",
           t("Grüezi Zoë,\r\n\r\ndie Bestellung über 5 € ist unterwegs.\r\n.\r\n"
             ".Ein Punkt am Zeilenanfang bleibt stehen.\r\n\r\nFreundliche Grüße\r\nJörg",
             "Bonjour Zoë,\r\n\r\nla commande de 5 € est en route.\r\n.\r\n"
             ".Un point en début de ligne reste en place.\r\n\r\nMeilleures salutations\r\nJörg",
             "Ciao Zoë,\r\n\r\nl'ordine di 5 € è in viaggio.\r\n.\r\n"
             ".Un punto a inizio riga resta al suo posto.\r\n\r\nCordiali saluti\r\nJörg",
             "Hello Zoë,\r\n\r\nthe order of 5 € is on its way.\r\n.\r\n"
             ".A dot at the start of a line stays where it is.\r\n\r\nKind regards\r\nJörg",
             "Hola Zoë,\r\n\r\nel pedido de 5 € está en camino.\r\n.\r\n"
             ".Un punto al principio de la línea se queda.\r\n\r\nSaludos cordiales\r\nJörg"));
    b.text(g, "12", t("So liest sie ein Mailprogramm:", "Ainsi la lit un programme de courriel :",
                      "Così la legge un programma di posta:", "As a mail program reads it:",
                      "Así lo lee un programa de correo:"));
    b.text(g, "13", t("So stand sie auf der Leitung:", "Ainsi elle passait sur la ligne :",
                      "Così passava sulla linea:", "As it went over the wire:", "Así pasó por la línea:"));
}
