#pragma once
// Replacing a file's content so that a failure never leaves half a file where
// that can be had, and so that a file in a shared folder keeps whose it is.

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

struct stat;

namespace Library {

// Writes the new content of a file.
//
// The content goes to a new file beside the target that replaces it only when
// complete (QSaveFile): a failure or an abandoned write leaves the old file
// whole. That replacement is used when the folder lets the writer create
// files and the new file can carry the old one's owner, group and mode (the
// writer owns the old file, or may give files away, and belongs to its group).
// Otherwise, when the old file may be written, it is rewritten in place: its
// owner, group, mode and links stay, but a failure half way leaves it cut.
// A file that does not exist yet is created, owned by the writer.
// A path that is a symbolic link writes the file it points to.
class ErsetzendeDatei
{
public:
    explicit ErsetzendeDatei(const QString &pfad);
    ~ErsetzendeDatei();   // abandons a write that was not finished

    // Opens for writing; false with the reason in fehlerText() when neither way is open.
    bool oeffne();
    // Opens the replacement only; false, with the old file untouched, where
    // the new file could not keep its owner, group and mode. A writer that
    // may not cut the old file before the new content is whole (a download)
    // then collects the content elsewhere and calls oeffne() at the end.
    bool oeffneErsatz();
    // Writes all bytes; false on a failure (the write is then to be abandoned).
    bool schreibe(const char *daten, qint64 laenge);
    bool schreibe(const QByteArray &daten) { return schreibe(daten.constData(), daten.size()); }
    // Completes the write; false when the new content could not be made the file's.
    bool schliesseAb();
    // Abandons the write: the replacement leaves the old file as it was; the
    // rewrite in place cannot undo what was written.
    void brichAb();

    // Asks the system to start writing what was written so far to the disk,
    // without waiting for it, so that the sync of schliesseAb() has less left
    // to do. A hint only: it changes no content and cannot fail.
    void schreibeVoraus();

    // True when the file is rewritten in place (after oeffne()).
    bool inPlatz() const { return m_inPlatz; }
    QString fehlerText() const { return m_fehler; }

private:
    // The file written (a link's target), whether it exists, and its status.
    bool pruefeZiel(QString &zielPfad, bool &vorhanden, struct stat &alt);

    QString m_pfad;
    std::unique_ptr<QSaveFile> m_ersatz;
    std::unique_ptr<QFile> m_direkt;
    bool m_inPlatz = false;
    QString m_fehler;
};

} // namespace Library
