#include <QTest>
class Ttst_vskinput : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(Ttst_vskinput)
#include "tst_vskinput.moc"
