#include <QTest>
class Ttst_vlinkflowtables : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(Ttst_vlinkflowtables)
#include "tst_vlinkflowtables.moc"
