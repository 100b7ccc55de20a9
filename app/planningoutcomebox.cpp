#include "planningoutcomebox.h"

#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "prompts.h"

#include <QStringList>

namespace {

MessageRequest boxOf(const vivivu::ResultMessage &message, bool success)
{
    MessageRequest request;
    request.icon = success ? QMessageBox::Information : QMessageBox::Warning;
    request.title = QString::fromUtf8(message.title);
    request.text = QString::fromUtf8(message.text);
    return request;
}

// Separates kinds that show no plan can exist from a search that merely stopped. It decides the
// wording for a trial and whether the main outcome lists its instances.
bool isProof(vivivu::FailureKind kind)
{
    return kind == vivivu::FailureKind::PortOverload || kind == vivivu::FailureKind::SqueezedOut
           || kind == vivivu::FailureKind::ImpossibleAlone;
}

// The instances a proof involves, for the details: at most the first
// `InstancesShown`, then how many there are.
QString instancesLine(const vivivu::FailureRecord &failure)
{
    constexpr size_t InstancesShown = 20;
    QStringList named;
    for (size_t i = 0; i < failure.instances.size() && i < InstancesShown; ++i)
        named << QStringLiteral("流 %1 序号 %2")
                     .arg(failure.instances[i].flow)
                     .arg(failure.instances[i].seq);
    QString line = QStringLiteral("涉及的实例：") + named.join(QStringLiteral("，"));
    // With 25 instances the line names 20 and ends with the total, 25; with exactly 20 it names
    // them all and adds no total.
    if (failure.instances.size() > InstancesShown)
        line += QStringLiteral("，…（共 %1 个）").arg(failure.instances.size());
    return line;
}

// A frame that waits longer in a switch than the switch can buffer: the switch
// by the name the input gives it, by its number after a run from an
// intermediate file. One pass of arg(), so that a name holding "%1" stays as
// it is.
QString frameWaitLine(const vivivu::FrameWait &wait)
{
    const QString where = wait.nodeName.empty()
                              ? QStringLiteral("交换机节点 %1").arg(wait.node)
                              : QStringLiteral("交换机 ")
                                    + QString::fromStdString(vivivu::shortenedText(
                                        wait.nodeName, vivivu::QuotedCharacters));
    return QStringLiteral("流 %1 序号 %2 在%3 端口 %4 等待 %5 个时隙，超过其缓冲数 %6")
        .arg(QString::number(wait.flowID),
             QString::number(wait.seq),
             where,
             QString::number(wait.outport),
             QString::number(wait.slotCount),
             QString::number(wait.buffernum));
}

// The outcome's frame waits, in the order and with the cut of its warnings.
QStringList frameWaitLines(const vivivu::WaitWarnings &waits)
{
    QStringList lines;
    for (const vivivu::FrameWait &wait : waits.frames)
        lines << frameWaitLine(wait);
    if (waits.others > 0)
        lines
            << QStringLiteral("…及其他 %1 个帧在交换机中等待的时隙超过其缓冲数").arg(waits.others);
    return lines;
}

// What the search planner's failed trial adds to the details: its proof, or
// the limit it reached.
QStringList trialFailureLines(const vivivu::SearchTrial &trial)
{
    const QString reason = QString::fromStdString(trial.outcome.reason);
    QStringList lines;
    if (isProof(trial.outcome.failure.kind))
        lines << QStringLiteral("搜索规划器证明不存在可行方案：%1").arg(reason);
    else
        lines << QStringLiteral("搜索规划器未找到可行方案：%1").arg(reason);
    // A trial lists its instances whatever the failure kind, while the main outcome lists them
    // only for a proof.
    if (!trial.outcome.failure.instances.empty())
        lines << instancesLine(trial.outcome.failure);
    for (const std::string &line : trial.explanation)
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

void showOutOfMemory(vivivu::Phase phase)
{
    const vivivu::ResultMessage message = vivivu::outOfMemoryMessage(phase);
    MessageRequest request = boxOf(message, false);
    request.details = QString::fromUtf8(message.gloss);
    Prompts::showMessage(request);
}

int showOutcome(const vivivu::PlanningRunResult &result,
                const QString &sentence,
                const vivivu::SearchTrial *trial,
                bool inputFromEditor)
{
    const vivivu::PhaseOutcome &outcome = result.outcome;
    const vivivu::ResultMessage message = vivivu::resultMessage(result.phase, outcome.code);
    if (*message.text == '\0')
        return outcome.code;
    MessageRequest request = boxOf(message, outcome.code == vivivu::Success);
    // The editor wrote the file: it is not the file's format that is wrong
    // but what the network asks for, which the reason tells.
    if (inputFromEditor && result.phase == vivivu::Phase::Preprocessing
        && outcome.code == vivivu::ParseError)
        request.text = QStringLiteral("规划输入无效");
    // The failure as drawn and its reason; after success, preprocessing's
    // warnings and the frames that wait longer in a switch than it can buffer.
    QStringList details;
    if (!sentence.isEmpty())
        details << sentence;
    if (!outcome.reason.empty())
        details << QString::fromStdString(outcome.reason);
    if (isProof(outcome.failure.kind) && !outcome.failure.instances.empty())
        details << instancesLine(outcome.failure);
    for (const std::string &warning : vivivu::inputFieldWarnings(outcome))
        details << QString::fromStdString(warning);
    details << frameWaitLines(outcome.frameWaits);
    const bool planOffered = trial && trial->outcome.code == vivivu::Success && trial->writePlan;
    if (trial && !planOffered)
        details << trialFailureLines(*trial);
    request.details = details.join(QLatin1Char('\n'));
    if (planOffered)
        request.action = QStringLiteral("使用搜索规划器重新规划");

    if (!Prompts::showMessage(request) || !planOffered)
        return outcome.code;
    vivivu::PlanningRunResult replanned;
    replanned.phase = vivivu::Phase::Planning;
    replanned.outcome = trial->writePlan();
    return showOutcome(replanned, QString(), nullptr, inputFromEditor);
}
