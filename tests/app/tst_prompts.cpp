// The prompt seam without handlers: the toolkit's boxes carry what was asked
// for and give back the user's answer. Each box is answered from a timer.

#include "apptestsupport.h"
#include "prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Answers the first modal box that comes up while it exists: `answer` takes
// what the test checks and may press a button; a box it leaves open is closed
// straight after. The checks come after the call that opened the box, so that
// a failing one can never leave the box up and the test waiting.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, answer = std::move(answer)] {
            const QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            poll.stop();
            cameUp = true;
            answer(modal);
            if (modal && modal->isVisible()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
            }
        });
        // The box may take a few event loop passes to appear.
        poll.start(10);
    }

    bool cameUp = false;

private:
    QTimer poll;
};
} // namespace

Q_DECLARE_METATYPE(SaveChoice)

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
        bool isMessageBox = false;
        QString title, text, detailedText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool plainText = false;
        int widthWithDetails = 0;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            isMessageBox = box;
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            detailedText = box->detailedText();
            icon = box->icon();
            buttons = box->buttons().size();
            plainText = box->textFormat() == Qt::PlainText;
            // "Show Details..." is the button beside OK.
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole)
                    button->click();
            }
            widthWithDetails = box->width();
            box->button(QMessageBox::Ok)->click();
        });

        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = QStringLiteral("vivivu 流量规划");
        request.text = QStringLiteral("冲突消解失败，规划终止");
        request.details = details;
        Prompts::showMessage(request);

        QVERIFY2(answer.cameUp, "no modal box came up");
        QVERIFY(isMessageBox);
        QCOMPARE(title, request.title);
        QCOMPARE(text, request.text);
        QCOMPARE(detailedText, details);
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, buttonCount);
        QVERIFY(plainText); // node names in a text show as typed
        // Shown, the details are wide enough to read a proof's lines.
        if (!details.isEmpty())
            QVERIFY2(widthWithDetails >= 600, qPrintable(QString::number(widthWithDetails)));
    }

    // A box with an action beside OK: OK stays the default, and the answer
    // says which of the two was pressed.
    void actionBox_data()
    {
        QTest::addColumn<bool>("pressAction");
        QTest::newRow("action") << true;
        QTest::newRow("OK") << false;
    }

    void actionBox()
    {
        QFETCH(bool, pressAction);
        QStringList buttonTexts;
        bool okIsDefault = false;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                buttonTexts << button->text();
            okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
            QAbstractButton *pressed = box->button(QMessageBox::Ok);
            for (QAbstractButton *button : box->buttons())
                if (pressAction && box->buttonRole(button) == QMessageBox::ActionRole)
                    pressed = button;
            pressed->click();
        });

        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = QStringLiteral("vivivu 流量规划");
        request.text = QStringLiteral("冲突消解失败，规划终止");
        request.action = QStringLiteral("使用搜索规划器重新规划");
        const bool chosen = Prompts::showMessage(request);

        QVERIFY2(answer.cameUp, "no modal box came up");
        QCOMPARE(buttonTexts.size(), 2);
        QVERIFY(buttonTexts.contains(request.action));
        QVERIFY(okIsDefault);
        QCOMPARE(chosen, pressAction);
    }

    // The question whether to save: its three buttons, 保存 the
    // default, and the answer of the one pressed; Esc cancels.
    void saveQuestion_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<SaveChoice>("expected");
        QTest::newRow("save") << QStringLiteral("保存") << SaveChoice::Save;
        QTest::newRow("don't save") << QStringLiteral("不保存") << SaveChoice::Discard;
        QTest::newRow("cancel") << QStringLiteral("取消") << SaveChoice::Cancel;
        QTest::newRow("escape") << QString() << SaveChoice::Cancel;
    }

    void saveQuestion()
    {
        QFETCH(QString, press);
        QFETCH(SaveChoice, expected);
        QStringList buttonTexts;
        QString defaultText;
        QString text;
        ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                buttonTexts << button->text();
            if (box->defaultButton())
                defaultText = box->defaultButton()->text();
            if (press.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            for (QAbstractButton *button : box->buttons())
                if (!press.isEmpty() && button->text() == press)
                    button->click();
        });

        MessageRequest request;
        request.icon = QMessageBox::Question;
        request.title = QStringLiteral("Vi-Vivu");
        request.text = QStringLiteral("工程已修改，是否保存？");
        const SaveChoice choice = Prompts::askSaveDiscardCancel(request);

        QVERIFY2(answer.cameUp, "no modal box came up");
        QCOMPARE(text, request.text);
        buttonTexts.sort();
        QStringList expectedTexts{
            QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")};
        expectedTexts.sort();
        QCOMPARE(buttonTexts, expectedTexts);
        QCOMPARE(defaultText, QStringLiteral("保存"));
        QCOMPARE(choice, expected);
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
        bool isFileDialog = false;
        bool hasNameField = false;
        QString caption;
        ModalAnswer answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            isFileDialog = dialog;
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            if (chosenPath.isEmpty()) {
                dialog->reject();
                return;
            }
            // As if typed into the name field; selectFile() leaves a focused
            // field alone.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            hasNameField = name;
            if (!name)
                return;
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
        const QString path = Prompts::askPath(request);

        QVERIFY2(answer.cameUp, "no modal box came up");
        QVERIFY(isFileDialog);
        QVERIFY(chosenPath.isEmpty() || hasNameField);
        QCOMPARE(caption, request.caption);
        QCOMPARE(path, chosenPath);
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
