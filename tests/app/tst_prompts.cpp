// The prompt seam without handlers: the toolkit's boxes carry what was asked
// for and give back the user's answer. Each box is answered from a timer.

#include "apptestsupport.h"
#include "prompts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Runs `answer` on the modal box once it is up; the box may take a few event
// loop passes to appear.
void answerModal(const std::function<void(QWidget *)> &answer)
{
    auto *poll = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        QVERIFY2(modal, "no modal box came up");
        answer(modal);
    });
    poll->start(10);
}
} // namespace

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void messageBox_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("buttonCount");
        QTest::newRow("with details") << QStringLiteral("flow 7 at port 2") << 2;
        QTest::newRow("without details") << QString() << 1;
    }

    void messageBox()
    {
        QFETCH(QString, details);
        QFETCH(int, buttonCount);
        QString title, text, detailedText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        answerModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            detailedText = box->detailedText();
            icon = box->icon();
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });

        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = QStringLiteral("vivivu 流量规划");
        request.text = QStringLiteral("冲突消解失败，规划终止");
        request.details = details;
        Prompts::showMessage(request);

        QCOMPARE(title, request.title);
        QCOMPARE(text, request.text);
        QCOMPARE(detailedText, details);
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, buttonCount);
    }

    void fileDialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("choice"); // empty: cancelled
        QTest::newRow("open a file")
            << int(FileDialogRequest::OpenFile) << "ResourceXML/vsk_input.xml";
        QTest::newRow("save a file") << int(FileDialogRequest::SaveFile) << "plan.rypro";
        QTest::newRow("choose a folder")
            << int(FileDialogRequest::ExistingDirectory) << "ResourceXML";
        QTest::newRow("cancelled") << int(FileDialogRequest::OpenFile) << QString();
    }

    void fileDialog()
    {
        QFETCH(int, kind);
        QFETCH(QString, choice);
        TestWorkspace workspace;
        workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "<vsk_input/>");
        const QString chosenPath = choice.isEmpty() ? QString() : workspace.filePath(choice);
        QString caption;
        answerModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            if (chosenPath.isEmpty()) {
                dialog->reject();
                return;
            }
            // As if typed into the name field; selectFile() leaves a focused
            // field alone.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(chosenPath);
            // accept() is protected in the file dialog; its base offers it.
            static_cast<QDialog *>(dialog)->accept();
        });

        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind(kind);
        request.caption = QStringLiteral("导入xml");
        request.directory = QDir::currentPath();
        request.filter = QStringLiteral("vsk_input(vsk_input.xml);;Vi-Vivu工程配置文件 (*.rypro)");
        request.nonNative = true;
        const QString answer = Prompts::askPath(request);

        QCOMPARE(caption, request.caption);
        QCOMPARE(answer, chosenPath);
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
