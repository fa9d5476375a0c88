#include <QTest>
class TestKalenderDialog : public QObject { Q_OBJECT };
QTEST_MAIN(TestKalenderDialog)
#include "tst_kalenderdialog.moc"
