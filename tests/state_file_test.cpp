// The state file refuses what is not a regular file without waiting on it, never
// creates a file, and the backup copy holds the file as it was before the first
// change of a run.

#include "core/state_file.h"
#include "support/harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

using namespace varnolith;
using namespace varnolith::testing;

class StateFileTest : public QObject {
    Q_OBJECT
private slots:
    void onlyExistingRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "pipe" << "named pipe";
        QTest::newRow("device") << "device" << "device";
        QTest::newRow("folder") << "folder" << "folder";
        QTest::newRow("removed file") << "removed" << "does not exist";
        QTest::newRow("dangling link") << "dangling" << "link";
    }
    void onlyExistingRegularFilesOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("game.zst");
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            path = "/dev/zero";
        else if (kind == "folder")
            path = dir.path();
        else if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath("gone.zst"), path));

        QElapsedTimer timer;
        timer.start();
        for (auto access : {StateFile::Access::Read, StateFile::Access::ReadWrite}) {
            StateFile file(path);
            QVERIFY(!file.open(access));
            QVERIFY2(file.error().contains(reason), qPrintable(file.error()));
        }
        QString error;
        QCOMPARE(writeAll(path, {{1, 7}}, &error), WriteOutcome::Untouched);
        QVERIFY(error.contains(reason));
        QVERIFY(timer.elapsed() < 5000); // nothing waited for a writer or a reader
        if (kind == "removed" || kind == "dangling")
            QVERIFY(!QFileInfo::exists(dir.filePath("game.zst")) && !QFileInfo::exists(dir.filePath("gone.zst")));
    }

    void backupHoldsTheFileBeforeTheFirstChangeOfTheRun()
    {
        TempStateFile temp(64);
        const QString backup = backupPath(temp.path());
        QCOMPARE(backup, temp.path() + ".bak");
        QString error;
        QVERIFY(backUpOnce(temp.path(), &error));
        QCOMPARE(writeAll(temp.path(), {{3, 1}}, &error), WriteOutcome::Written);
        QVERIFY(backUpOnce(temp.path(), &error)); // the second save of the run keeps the first copy
        QCOMPARE(writeAll(temp.path(), {{4, 2}}, &error), WriteOutcome::Written);

        QFile copy(backup);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), temp.original());
        QCOMPARE(temp.bytes(), temp.originalWith({{3, 1}, {4, 2}}));
    }

    void backupThatCannotBeWritten()
    {
        // A folder stands where the copy would go.
        TempStateFile temp(16);
        QVERIFY(QDir().mkdir(backupPath(temp.path())));
        QString error;
        QVERIFY(!backUpOnce(temp.path(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!backUpOnce(temp.path(), &error)); // not remembered as made
        goOnWithoutBackUp(temp.path());
        QVERIFY(backUpOnce(temp.path(), &error)); // the user said go on: no more asking
        QCOMPARE(temp.bytes(), temp.original());
    }
};

QTEST_MAIN(StateFileTest)
#include "state_file_test.moc"
