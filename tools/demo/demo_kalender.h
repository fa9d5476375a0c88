#pragma once
// The demo host's date field: a line edit with a button beside it that opens
// the library's calendar right below the field (sKalender by member name)
// and writes the chosen date, or the month, and the time of day back.

#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QVariant>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class DemoKalender : public QGroupBox
{
    Q_OBJECT
public:
    // spr: the library's object, reached only by member name.
    DemoKalender(QObject *spr, QWidget *parent = nullptr);

    // Rewrites the field's own texts in the current language.
    void aktualisiere();

    // Opens the calendar below the date field with the field's values and
    // returns what sKalender returned; an accepted date is written back.
    QVariant oeffne();

    // For the unattended run: opens the calendar in language `code` in the
    // given layouts, saves each through `foto` (the calendar alone and the
    // host window with the calendar below the field) and accepts a day.
    enum class Form { Tage, NurMonat, MitZeit };
    void bilder(int code, const QList<Form> &formen,
                const std::function<void(const QImage &, const QString &)> &foto);

private:
    QString text(const char *id, const char *deutsch);

    QObject *m_spr;
    QLabel *m_datumLabel;
    QLineEdit *m_datum;
    QToolButton *m_knopf;
    QLabel *m_zeitLabel;
    QLineEdit *m_zeit;
    QCheckBox *m_nurMonat;
    QCheckBox *m_mitZeit;
    QDate m_gewaehlt;
};
