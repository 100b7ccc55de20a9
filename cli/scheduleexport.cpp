/*
 * Turns a file name from the command line into an export target, and writes the plan of the
 * working directory to that target. The two functions are separate so that a program can resolve
 * the name first, change its directory, and export afterwards. Errors and warnings go to stderr
 * under the program's name; only the success line goes to `out`.
 */
#include "scheduleexport.h"

#include "core/workingfiles.h"
#include "schedule/portschedule.h"

#include <filesystem>
#include <iostream>

namespace {

std::string workingFile(const char *folder, const char *fileName)
{
    return vivivu::workingPath(folder) + '/' + fileName;
}

} // namespace

// The target is assigned only after both checks have passed, so on false it stays as the caller
// had it.
bool parseScheduleTarget(const char *program, const std::string &file, ScheduleTarget &target)
{
    const auto format = vivivu::scheduleFormatOf(file);
    if (!format) {
        std::cerr << program << ": cannot write schedules to '" << file
                  << "': the file name must end in .json or .csv\n";
        return false;
    }
    // With the error_code a failure comes back as a value instead of an exception. The file itself
    // need not exist yet.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) {
        std::cerr << program << ": cannot resolve '" << file << "': " << error.message() << '\n';
        return false;
    }
    // "out.csv" given in /work is stored as given "out.csv", which the success line shows, and
    // path "/work/out.csv", which is written to even after a change of directory.
    target.given = file;
    target.path = absolute.string();
    target.format = *format;
    return true;
}

int exportSchedules(const char *program, const ScheduleTarget &target, std::ostream &out)
{
    vivivu::PortSchedules schedules;
    std::string reason;
    std::string warning;
    const int read
        = vivivu::readPortSchedules(workingFile(vivivu::OutputFolder, vivivu::OutputFileName),
                                    workingFile(vivivu::InputFolder, vivivu::InputFileName),
                                    schedules,
                                    reason,
                                    warning);
    // The result codes are negative and the exit status is their negation, so -2 becomes 2.
    // Returning here means no write is attempted without a plan.
    if (read != 0) {
        std::cerr << program << ": cannot read the plan (" << read << "): " << reason << '\n';
        return -read;
    }
    // A warning does not stop the export or change the exit status.
    if (!warning.empty())
        std::cerr << program << ": warning: " << warning << '\n';
    const int written = vivivu::writeScheduleFile(target.path, schedules, target.format, reason);
    if (written != 0) {
        std::cerr << program << ": cannot write the schedules (" << written << "): " << reason
                  << '\n';
        return -written;
    }
    size_t ports = 0;
    size_t sends = 0;
    size_t receives = 0;
    for (const vivivu::NodeSchedule &node : schedules.nodes) {
        // A node whose two ports hold 3 and 4 send entries adds 2 to ports and 7 to sends.
        ports += node.ports.size();
        for (const vivivu::PortSchedule &port : node.ports) {
            sends += port.send.size();
            receives += port.receive.size();
        }
    }
    out << "schedules of " << schedules.nodes.size() << " nodes, " << ports << " ports (" << sends
        << " send, " << receives << " receive entries) written to " << target.given;
    if (target.format == vivivu::ScheduleFormat::Csv)
        out << ", the latency of its paths to " << vivivu::latencyCsvPath(target.given);
    out << '\n';
    return 0;
}
