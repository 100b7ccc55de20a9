/*
 * Cuts a list of warnings to its first lines and adds one that counts the rest: 12 warnings cut to
 * 10 give 11 lines.
 */
#include "core/warninglines.h"

namespace vivivu {

std::vector<std::string>
firstWarningLines(const std::vector<std::string> &warnings, size_t lines, const std::string &kind)
{
    if (lines == 0 || warnings.size() <= lines)
        return warnings;
    std::vector<std::string> first(warnings.begin(), warnings.begin() + std::ptrdiff_t(lines));
    first.push_back("warning: ... and " + std::to_string(warnings.size() - lines)
                    + " more warnings " + kind);
    return first;
}

} // namespace vivivu
