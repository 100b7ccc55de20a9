/*
 * Maps a phase and its result code to fixed message texts. The phase is decided first, because the
 * same code names a different file or cause in each. All strings are literals, so the returned
 * pointers stay valid for the whole run and the caller frees nothing.
 */
#include "core/resultmessages.h"

#include "core/resultcodes.h"

namespace vivivu {

ResultMessage outOfMemoryMessage(Phase phase)
{
    // Only pointers to literals are copied, so building this message needs no heap memory when it
    // has just run out.
    return {phase == Phase::Preprocessing ? "vivivu 预处理" : "vivivu 流量规划",
            "内存不足，无法规划此网络",
            "not enough memory to plan this network"};
}

ResultMessage resultMessage(Phase phase, int code)
{
    if (phase == Phase::Preprocessing) {
        constexpr const char *title = "vivivu 预处理";
        switch (code) {
        case FileNotFound:
            return {title, "找不到vsk_input.xml文件", "cannot find the input file"};
        case ParseError:
            return {title,
                    "vsk_input.xml文件解析错误，请检查文件格式",
                    "parse error in the input file, please check its format"};
        case Unschedulable:
            return {title, "输入的时间窗口不合理", "the time windows entered are unreasonable"};
        case WriteError:
            return {title,
                    "无法写入vsk_hs.xml文件，请检查OutputXML文件夹的权限",
                    "cannot write the intermediate file, please check the OutputXML folder's "
                    "permissions"};
        // Success has no case in this phase and lands here too, so a caller should go by the empty
        // text and not show the gloss as an error.
        default:
            return {title, "", "unexpected result code"};
        }
    }
    constexpr const char *title = "vivivu 流量规划";
    switch (code) {
    case Success:
        return {title, "规划成功", "planning succeeded"};
    case FileNotFound:
        return {title, "找不到vsk_hs.xml文件", "cannot find the intermediate file"};
    case ParseError:
        return {title,
                "vsk_hs.xml文件解析错误，请检查文件格式",
                "parse error in the intermediate file, please check its format"};
    case Unschedulable:
        return {title, "冲突消解失败，规划终止", "conflict resolution failed, planning stopped"};
    case WriteError:
        return {title,
                "无法写入vsk_output.xml文件，请检查OutputXML文件夹的权限",
                "cannot write the plan file, please check the OutputXML folder's permissions"};
    // The code is a plain int, so values outside ResultCode are possible and get an empty text.
    default:
        return {title, "", "unexpected result code"};
    }
}

} // namespace vivivu
