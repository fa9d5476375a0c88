#pragma once
// Calendar: the calendar dialog, a thin view over KalenderModell.
//
// The window holds labels and lines only, placed in twips (15 twips to a
// logical pixel) and named as the form translation expects: labels are
// QLabels whose objectName is the control's name and whose control-array
// position is the dynamic property "Index"; lines are plain QObjects with the
// properties X1, Y1, X2, Y2 (twips) and Visible, painted by the window, so
// the translation walk, which sees widgets and actions, leaves them alone.

#include "kalendermodell.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QRect>

#include <memory>

class Spr;

namespace Lexaro {

constexpr int TwipsProPixel = 15;

// A label that acts like a button: clicks, double clicks and pointer moves
// are reported as signals; its place is kept in twips.
class KalenderLabel : public QLabel
{
    Q_OBJECT

public:
    KalenderLabel(const QString &name, int index, QWidget *eltern);

    QRect twips() const { return m_twips; }
    void setzeTwips(const QRect &twips);
    int links() const { return m_twips.x(); }
    int oben() const { return m_twips.y(); }
    int breite() const { return m_twips.width(); }
    int hoehe() const { return m_twips.height(); }
    void setzeLinks(int links);
    void setzeOben(int oben);
    void setzeBreite(int breite);

    // Background and text colour, written into the label's palette (roles
    // Window and WindowText).
    void setzeFarben(const QColor &hintergrund, const QColor &text);

    // The letter after the first single "&" of the caption, or 0.
    QChar kurzTaste() const;

Q_SIGNALS:
    void geklickt();
    void doppelGeklickt();
    void zeigerBewegt();
    void fokussiert();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QRect m_twips;
    bool m_gedrueckt = false;
    QElapsedTimer m_letzterKlick;
};

// A line of the dialog: two end points in twips, a colour role, visible or not.
class KalenderLinie : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int X1 MEMBER x1)
    Q_PROPERTY(int Y1 MEMBER y1)
    Q_PROPERTY(int X2 MEMBER x2)
    Q_PROPERTY(int Y2 MEMBER y2)
    Q_PROPERTY(bool Visible MEMBER sichtbar)

public:
    KalenderLinie(const QString &name, int index, QPalette::ColorRole rolle, QObject *eltern);

    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool sichtbar = true;
    QPalette::ColorRole rolle;
};

class Calendar : public QDialog
{
    Q_OBJECT

public:
    // A dialog over a started model. hwnd is the window handle of the host
    // control below which the dialog opens (0 or an unknown handle: the top
    // left corner of the screen); spr answers the names and texts and
    // translates the dialog (may be null in tests: German defaults).
    Calendar(Spr *spr, qint64 hwnd, int hilfeKontext, std::unique_ptr<KalenderModell> modell,
             QWidget *eltern = nullptr);
    ~Calendar() override;

    // Opens the calendar modally and returns the chosen date, the caller's
    // V_Datum on cancel, or an invalid QVariant when no dialog could be
    // shown. Errors of the Spr object's lookups before the dialog is shown
    // reach the caller.
    static QVariant Anzeigen(Spr *spr, qint64 hwnd, const QVariant &datum, const QVariant &minDatum,
                             const QVariant &maxDatum, int hilfeKontext, bool nurMonat, bool mitZeit,
                             QString *zeit, const QVariant &defaultDatum);

    // The names of the dialog's language from spr (German defaults without one).
    static KalenderNamen Namen(Spr *spr);

    // The load sequence: translation, fixed captions, layout, first drawing.
    void Lade();
    // Places the window below the owner control, on the owner's screen.
    void PositioniereFenster();

    const KalenderModell &modell() const { return *m_modell; }
    KalenderLabel *label(const QString &name, int index = -1) const;
    KalenderLinie *linie(const QString &name, int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    KalenderLabel *neuesLabel(const QString &name, int index, const QString &beschriftung,
                              const QString &tipp, const QRect &twips);
    void neueLinie(const QString &name, int index, QPalette::ColorRole rolle, int x1, int y1, int x2,
                   int y2);
    void neuerRahmen(const QString &name, bool erhaben, int x, int y);
    void baueFenster();
    void verbinde();
    void Uebersetze();
    void InitialisiereBeschriftungen();
    void PasseLayoutAn();
    void ZeichneDatum();
    void ZeichneZeit();
    void LegeRahmen(const QString &rahmen, const KalenderLabel *um);
    void VerbergeRahmen(const QString &rahmen);
    void ZeigeAktivRahmen(const KalenderLabel *um);
    void VerbergeAktivRahmen();
    void Faerbe(KalenderLabel *l, Farbe hintergrund, Farbe text);
    QColor farbe(Farbe f) const;
    bool BehandleTaste(QKeyEvent *event);
    void Uebernimm();
    void Zeigerbewegung(KalenderLabel *l);
    QString text(const QVariant &id, const QString &standard, const QString &gruppe) const;

    QPointer<Spr> m_spr;
    qint64 m_hwnd;
    int m_hilfeKontext;
    std::unique_ptr<KalenderModell> m_modell;
    QList<KalenderLabel *> m_labels;
    QList<KalenderLinie *> m_linien;
    bool m_inBewegung = false;
};

} // namespace Lexaro
