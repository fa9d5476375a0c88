// The internet library's texts in the demo's language file: the status
// texts and the message of group "Kolvi32Internet", the unit words and the
// captions of the download dialog in group "frmDownload".

#include "tools/sprachdatei/sprachdateibauer.h"

namespace {

// Bundles one text in the order German, French, Italian, English, Spanish. Each literal is read as
// UTF-8 so that accents such as "é" or "ä" come through.
Tervani::SprachTexte t(const char *de, const char *fr, const char *it, const char *en, const char *es)
{
    return {QString::fromUtf8(de), QString::fromUtf8(fr), QString::fromUtf8(it), QString::fromUtf8(en),
            QString::fromUtf8(es)};
}

} // namespace

// Fills b with the library's texts in two groups, keyed by string ids. Each translation keeps as
// many $$$$$ markers as the German text, e.g. two in id "8" and one in id "24". Id "3" keeps its
// \r\n\r\n break in every language.
void fuelleInternetTexte(Tervani::SprachdateiBauer &b)
{
    const QString g = QStringLiteral("Kolvi32Internet");
    // The ids are not contiguous: texts 1 to 5, 7 to 9 and 21 to 28 are added, and none with id 6
    // or 10 to 20.
    b.text(g, "1", t("Die Datei $$$$$ wird heruntergeladen, wenn Sie auf '$$$$$' klicken...",
                     "Le fichier $$$$$ sera téléchargé si vous cliquez sur '$$$$$'...",
                     "Il file $$$$$ verrà scaricato se fate clic su '$$$$$'...",
                     "The file $$$$$ will be downloaded when you click '$$$$$'...",
                     "El archivo $$$$$ se descargará si hace clic en '$$$$$'..."));
    b.text(g, "2", t("Die Datei $$$$$ wird nun heruntergeladen...", "Le fichier $$$$$ est en cours de téléchargement...",
                     "Il file $$$$$ viene scaricato...", "The file $$$$$ is being downloaded...",
                     "El archivo $$$$$ se está descargando..."));
    b.text(g, "3", t("Die Datei $$$$$ ist heruntergeladen!\r\n\r\nSie wird nun kopiert...",
                     "Le fichier $$$$$ est téléchargé !\r\n\r\nIl est maintenant copié...",
                     "Il file $$$$$ è stato scaricato!\r\n\r\nOra viene copiato...",
                     "The file $$$$$ has been downloaded!\r\n\r\nIt is being copied now...",
                     "¡El archivo $$$$$ se ha descargado!\r\n\r\nAhora se copia..."));
    b.text(g, "4", t("Das Herunterladen der Datei $$$$$ ist beendet!", "Le téléchargement du fichier $$$$$ est terminé !",
                     "Il download del file $$$$$ è terminato!", "The download of the file $$$$$ has finished!",
                     "¡La descarga del archivo $$$$$ ha terminado!"));
    b.text(g, "5", t("Die Datei $$$$$ konnte NICHT heruntergeladen werden!",
                     "Le fichier $$$$$ n'a PAS pu être téléchargé !", "Il file $$$$$ NON è stato scaricato!",
                     "The file $$$$$ could NOT be downloaded!", "¡El archivo $$$$$ NO se pudo descargar!"));
    b.text(g, "7", t("Die Verbindung zum Internet wird nun aufgebaut...", "La connexion à Internet est établie...",
                     "La connessione a Internet viene stabilita...", "Connecting to the Internet...",
                     "Se establece la conexión a Internet..."));
    b.text(g, "8", t("Folgender Fehler '$$$$$' ($$$$$) ist aufgetreten!", "L'erreur suivante '$$$$$' ($$$$$) est survenue !",
                     "Si è verificato il seguente errore '$$$$$' ($$$$$)!", "The following error '$$$$$' ($$$$$) occurred!",
                     "¡Se produjo el siguiente error '$$$$$' ($$$$$)!"));
    b.text(g, "9", t("Versuchen Sie es nochmals, indem Sie auf '$$$$$' klicken...",
                     "Réessayez en cliquant sur '$$$$$'...", "Riprovate facendo clic su '$$$$$'...",
                     "Try again by clicking '$$$$$'...", "Inténtelo de nuevo haciendo clic en '$$$$$'..."));
    b.text(g, "21", t("Die Antwort des Servers ist unvollständig ($$$$$ von $$$$$ Bytes).",
                      "La réponse du serveur est incomplète ($$$$$ sur $$$$$ octets).",
                      "La risposta del server è incompleta ($$$$$ di $$$$$ byte).",
                      "The server's answer is incomplete ($$$$$ of $$$$$ bytes).",
                      "La respuesta del servidor está incompleta ($$$$$ de $$$$$ bytes)."));
    b.text(g, "22", t("Die Antwort des Servers hat keinen gültigen Kopf.", "La réponse du serveur n'a pas d'en-tête valide.",
                      "La risposta del server non ha un'intestazione valida.", "The server's answer has no valid header.",
                      "La respuesta del servidor no tiene una cabecera válida."));
    b.text(g, "23", t("Zu viele Umleitungen.", "Trop de redirections.", "Troppi reindirizzamenti.", "Too many redirects.",
                      "Demasiadas redirecciones."));
    b.text(g, "24", t("Die Adresse '$$$$$' ist ungültig.", "L'adresse '$$$$$' n'est pas valide.",
                      "L'indirizzo '$$$$$' non è valido.", "The address '$$$$$' is not valid.",
                      "La dirección '$$$$$' no es válida."));
    b.text(g, "25", t("Die temporäre Datei für $$$$$ kann nicht angelegt werden.",
                      "Le fichier temporaire pour $$$$$ ne peut pas être créé.",
                      "Il file temporaneo per $$$$$ non può essere creato.",
                      "The temporary file for $$$$$ cannot be created.",
                      "No se puede crear el archivo temporal para $$$$$."));
    b.text(g, "26", t("Der Server antwortet nicht auf den Verbindungsaufbau.", "Le serveur ne répond pas à la connexion.",
                      "Il server non risponde alla connessione.", "The server does not answer the connection.",
                      "El servidor no responde a la conexión."));
    b.text(g, "27", t("Der Server sendet keine Daten mehr.", "Le serveur n'envoie plus de données.",
                      "Il server non invia più dati.", "The server sends no more data.",
                      "El servidor ya no envía datos."));
    b.text(g, "28", t("Die Datei $$$$$ kann nicht geschrieben werden: $$$$$", "Le fichier $$$$$ ne peut pas être écrit : $$$$$",
                      "Il file $$$$$ non può essere scritto: $$$$$", "The file $$$$$ cannot be written: $$$$$",
                      "No se puede escribir el archivo $$$$$: $$$$$"));
    // Added with meldung rather than text, reusing id "1" of the same group.
    b.meldung(g, "1", t("Das Protokoll wird nicht akzeptiert!", "Le protocole n'est pas accepté !",
                        "Il protocollo non è accettato!", "The protocol is not accepted!", "¡El protocolo no se acepta!"));

    // Ids 5 to 8 are the unit words. The other keys are widget object names that demo_internet.cpp
    // also looks up, such as Frame_Info, Check_Schliessen and Command_Starten.
    const QString f = QStringLiteral("frmDownload");
    b.text(f, "5", t("KByte's", "Ko", "KB", "KB", "KB"));
    b.text(f, "6", t("Sek.", "s", "sec.", "sec.", "seg."));
    b.text(f, "7", t("Min.", "min", "min.", "min.", "min."));
    b.text(f, "8", t("Std.", "h", "ore", "h", "h"));
    // The dialog's caption is stored under the form's own name and is identical in all five
    // languages.
    b.text(f, "frmDownload", t("Zelmar Internet", "Zelmar Internet", "Zelmar Internet", "Zelmar Internet", "Zelmar Internet"));
    b.text(f, "Frame_Info", t("Informationen zum aktuellen Stand des Herunterladens", "État actuel du téléchargement",
                              "Stato attuale del download", "Current state of the download", "Estado actual de la descarga"));
    b.text(f, "Label0", t("heruntergeladen:", "téléchargé :", "scaricato:", "downloaded:", "descargado:"));
    b.text(f, "Label1", t("verbleibend:", "restant :", "rimanente:", "remaining:", "restante:"));
    b.text(f, "Label2", t("insgesamt:", "total :", "totale:", "total:", "total:"));
    // The & marks a mnemonic letter. Across this checkbox and the five buttons below, no language
    // repeats one: German uses D, S, W, c, A and H, with Schliessen taking c because Starten holds
    // S.
    b.text(f, "Check_Schliessen", t("&Dialog nach dem Herunterladen schliessen", "Fermer après le &téléchargement",
                                    "Chiudere dopo il &download", "Close after the &download", "Cerrar tras la &descarga"));
    b.text(f, "Command_Starten", t("&Starten", "&Démarrer", "&Avvia", "&Start", "&Iniciar"));
    b.text(f, "Command_Wiederholen", t("&Wiederholen", "&Réessayer", "&Riprova", "&Retry", "&Reintentar"));
    b.text(f, "Command_Schliessen", t("S&chliessen", "&Fermer", "&Chiudi", "&Close", "&Cerrar"));
    b.text(f, "Command_Abbrechen", t("&Abbrechen", "&Annuler", "A&nnulla", "Ca&ncel", "C&ancelar"));
    b.text(f, "Command_Hilfe", t("&Hilfe", "A&ide", "&Guida", "&Help", "A&yuda"));
}
