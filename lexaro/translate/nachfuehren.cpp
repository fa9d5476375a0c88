// Following changes of the language file made elsewhere: the open forms are
// translated again as after a change of language.

#include "context/spr_p.h"

#include "lexaro/store/sprachdatei.h"

void SprPrivate::FolgeAenderung() noexcept
{
    if (code == 0 || !Lexaro::SprachdateiOffen())
        return;
    try {
        allgemeineBefehle = Lexaro::LadeAllgemeineBefehle();
    } catch (const std::exception &) {
        // The table cannot be read now: the commands keep their texts.
    }
    q->sAlleFormen();
    Q_EMIT q->texteGeaendert();
}
