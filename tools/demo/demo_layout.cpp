// Checking a layout before translating (see demo_layout.h).

#include "demo_layout.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace DemoLayout {
namespace {

// One run of the tool; its standard output, or nothing when it failed.
bool werkzeug(const QStringList &argumente, QString *ausgabe = nullptr)
{
    // Runs the executable named by DEMO_WERKZEUG with the given subcommand and arguments, and
    // waits up to 60 s for it to finish.
    QProcess p;
    p.start(QStringLiteral(DEMO_WERKZEUG), argumente);
    // On a timeout the process is killed and reaped before returning. The message names the
    // subcommand, which is always the first argument.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        std::fprintf(stderr, "tervani-demo: sprachdatei %s: %s\n", qPrintable(argumente.value(0)),
                     qPrintable(p.errorString()));
        return false;
    }
    // A crash or a non-zero exit code counts as failure, and the tool's own standard error is
    // passed through unchanged.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "tervani-demo: %s", p.readAllStandardError().constData());
        return false;
    }
    // Standard output is read only after a successful exit, so the caller sees no partial output
    // when a step fails.
    if (ausgabe)
        *ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

QWidget *vorfuehren(QWidget *eltern, const QString &sprachdatei)
{
    // The temporary folder and everything in it is removed when this function returns. For that
    // reason the picture is loaded into a QPixmap before the return.
    QTemporaryDir ordner;
    const QString form = QStringLiteral(DEMO_FORMULARE "/frmAdresse.ui");
    const QString arbeit = ordner.filePath(QStringLiteral("Arbeit.MDB"));
    const QString pseudo = ordner.filePath(QStringLiteral("Pseudo.MDB"));
    // Receives the zu-lang output: one line per text that does not fit, with tab-separated fields.
    QString liste;
    // The form's rows first, so that the pseudo-translation covers them.
    if (!ordner.isValid() || !werkzeug({QStringLiteral("kopieren"), sprachdatei, arbeit})
        || !werkzeug({QStringLiteral("ui-einlesen"), arbeit, form})
        || !werkzeug({QStringLiteral("pseudo"), arbeit, pseudo})
        || !werkzeug({QStringLiteral("zu-lang"), pseudo, QStringLiteral("--ui"), form,
                      QStringLiteral("--bilder=") + ordner.path()},
                     &liste))
        return nullptr;

    // The dialog is parented to eltern and deletes itself on close, so the caller keeps only the
    // returned pointer.
    auto *fenster = new QDialog(eltern);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setObjectName(QStringLiteral("frmLayoutPruefen"));
    fenster->setWindowTitle(QStringLiteral("Layout prüfen: Pseudo-Übersetzung"));
    auto *l = new QVBoxLayout(fenster);
    l->addWidget(new QLabel(QStringLiteral("»frmAdresse.ui« in der Pseudo-Übersetzung (Sprache 2, 40 % länger); "
                                           "rot umrahmt, was nicht passt:"),
                            fenster));
    auto *bild = new QLabel(fenster);
    // Loads the picture the tool wrote into the --bilder folder for language 2, the
    // pseudo-translation named in the label above.
    bild->setPixmap(QPixmap(ordner.filePath(QStringLiteral("frmAdresse-2.png"))));
    l->addWidget(bild);
    auto *tabelle = new QTreeWidget(fenster);
    tabelle->setObjectName(QStringLiteral("ListView_ZuLang"));
    tabelle->setRootIsDecorated(false);
    tabelle->setHeaderLabels({QStringLiteral("Sprache"), QStringLiteral("Formular"), QStringLiteral("ID"),
                              QStringLiteral("benötigt"), QStringLiteral("verfügbar"), QStringLiteral("Text")});
    // Keeps only lines with exactly six tab-separated fields whose first field is "2", matching
    // the six headers. For example, "2\tfrmAdresse\tX\t120\t90\tText" becomes one row; lines for
    // other languages are skipped.
    for (const QString &zeile : liste.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = zeile.split(QLatin1Char('\t'));
        if (f.size() == 6 && f.at(0) == QLatin1String("2"))
            new QTreeWidgetItem(tabelle, f);
    }
    tabelle->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    l->addWidget(tabelle);
    auto *ok = new QPushButton(QStringLiteral("OK"), fenster);
    QObject::connect(ok, &QPushButton::clicked, fenster, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignRight);
    fenster->resize(760, 620);
    fenster->show();
    return fenster;
}

} // namespace DemoLayout
