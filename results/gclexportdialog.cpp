/*
 * Turns the fields of a small form into the settings of a gate control list export. The
 * constructor builds the form and gives the class, guard band and base time fields a starting
 * text; readSettings then passes each field to the engine's parsers and stops at the first one
 * refused. Confirming runs the same reading as a check and closes the dialog only when it
 * succeeds. The values live in the widgets alone, so settings are obtained by calling
 * readSettings, before or after the dialog has closed.
 */
#include "gclexportdialog.h"

#include "prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Title = QStringLiteral("导出门控列表");

template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

GclExportDialog::GclExportDialog(QWidget *parent)
    : QDialog(parent)
    , format(named(new QComboBox, "gclFormatBox"))
    , ttClasses(named(new QLineEdit(QStringLiteral("7")), "gclTtClassEdit"))
    , guardBand(named(new QLineEdit(QStringLiteral("auto")), "gclGuardBandEdit"))
    , baseTime(named(new QLineEdit(QStringLiteral("0")), "gclBaseTimeEdit"))
    , interfaceMap(named(new QLineEdit, "gclInterfaceMapEdit"))
{
    setWindowTitle(Title);
    // Each entry carries its format as an int in the item data, which readSettings casts back. The
    // entries can therefore be reordered or reworded freely; the first one is what the dialog
    // opens with.
    format->addItem(QStringLiteral("YANG JSON (RFC 7951)"), int(vivivu::GclFormat::YangJson));
    format->addItem(QStringLiteral("YANG XML (NETCONF)"), int(vivivu::GclFormat::YangXml));
    format->addItem(QStringLiteral("taprio (tc -batch，每节点一个文件)"),
                    int(vivivu::GclFormat::Taprio));
    format->addItem(QStringLiteral("CSV"), int(vivivu::GclFormat::Csv));
    ttClasses->setToolTip(QStringLiteral("时间触发流量类，多个以逗号分隔（如 7,6）"));
    guardBand->setToolTip(QStringLiteral("auto：链路速率下最长帧的时间；或纳秒数，0 为不设"));
    baseTime->setToolTip(QStringLiteral("秒，可带小数"));
    interfaceMap->setPlaceholderText(QStringLiteral("节点名-p端口"));
    interfaceMap->setToolTip(QStringLiteral("每行 node,port,interface"));

    auto *browse = named(new QPushButton(QStringLiteral("浏览…")), "gclInterfaceMapButton");
    connect(browse, &QPushButton::clicked, this, &GclExportDialog::chooseInterfaceMap);
    auto *mapRow = new QHBoxLayout;
    mapRow->addWidget(interfaceMap);
    mapRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("格式："), format);
    form->addRow(QStringLiteral("时间触发流量类："), ttClasses);
    form->addRow(QStringLiteral("保护带(ns)："), guardBand);
    form->addRow(QStringLiteral("基准时间(s)："), baseTime);
    form->addRow(QStringLiteral("接口映射文件："), mapRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导出"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &GclExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GclExportDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Starts from fresh settings, so nothing of an earlier call survives. After a failure `settings`
// holds whatever was read before the refused field and should not be used.
bool GclExportDialog::readSettings(GclSettings &settings, QString &problem) const
{
    settings = GclSettings();
    settings.format = vivivu::GclFormat(format->currentData().toInt());
    std::string reason;
    // Captures `reason` by reference, so the message joins the field's label with the text the
    // parser has just left there.
    const auto fail = [&](const QString &field) {
        problem = field + QString::fromStdString(reason);
        return false;
    };
    if (!vivivu::parseTtClasses(
            ttClasses->text().trimmed().toStdString(), settings.options, reason))
        return fail(QStringLiteral("时间触发流量类："));
    if (!vivivu::parseGuardBand(
            guardBand->text().trimmed().toStdString(), settings.options, reason))
        return fail(QStringLiteral("保护带："));
    if (!vivivu::parseBaseTime(baseTime->text().trimmed().toStdString(), settings.options, reason))
        return fail(QStringLiteral("基准时间："));
    // Runs after the three parsers because it judges the options they filled in together; a
    // refusal is shown under the label of the classes field.
    if (!vivivu::checkGclOptions(settings.options, reason))
        return fail(QStringLiteral("时间触发流量类："));
    const QString map = interfaceMap->text().trimmed();
    // An empty path is valid: no file is read and the interface map stays empty.
    if (!map.isEmpty()
        && vivivu::readInterfaceMap(map.toStdString(), settings.interfaces, reason) != 0)
        return fail(QStringLiteral("接口映射文件："));
    return true;
}

void GclExportDialog::accept()
{
    // These settings serve only the check and are dropped; the map file is read again at the next
    // readSettings.
    GclSettings settings;
    QString problem;
    if (!readSettings(settings, problem)) {
        Prompts::warn(this, Title, problem);
        return;
    }
    QDialog::accept();
}

void GclExportDialog::chooseInterfaceMap()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = QStringLiteral("接口映射文件");
    request.filter = QStringLiteral("接口映射 (*.csv *.txt);;所有文件 (*)");
    const QString path = Prompts::askPath(request);
    if (!path.isEmpty())
        interfaceMap->setText(path);
}
