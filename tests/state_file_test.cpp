// placeholder, rewritten below
#include <QtTest>
class StateFileTest : public QObject { Q_OBJECT };
QTEST_MAIN(StateFileTest)
#include "state_file_test.moc"
