/*
 * Brings the output of a Unix shell command back into a test program that runs under Wine.
 * RunOnHost writes the command to a script file, starts /bin/sh on it through StartUnixProgram and
 * then polls for a result file, because the started program gives nothing to wait on.
 * ReadyForInput takes the same route, while ThisProcessWindows only builds search arguments for
 * xdotool.
 */
#include "tests/realuser/HostShell.h"
#include "tests/realuser/windows/UnixProgram.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

bool StartUnixProgram(const std::string& commandLine)
{
    // The length -1 makes the count include the closing zero, so the wide buffer is terminated;
    // CreateProcessW also needs it writable.
    const int n = MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, wide.data(), n);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    return true;
}

std::string RunOnHost(const std::string& command)
{
    // The process id and this counter keep file names apart between test programs and between
    // threads of one program.
    static std::atomic<int> counter{0};
    const char* bin = std::getenv("ZN_BINARY_DIR");
    // Unix paths for the shell; Wine's Z: drive is the Unix root.
    const std::string base = std::string(bin ? bin : "/tmp") + "/host-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(counter++);
    const std::string script = base + ".sh", partial = base + ".part", done = base + ".out";
    {
        std::ofstream out("Z:" + script, std::ios::binary);
        // The rename comes last, so the polled name appears only when the output is complete.
        out << "{\n" << command << "\n} > '" << partial << "'\nmv '" << partial << "' '" << done << "'\n";
        if (!out)
            return {};
    }
    // The script says it has ended by the file it leaves.
    std::string out;
    if (StartUnixProgram("/bin/sh " + script)) {
        const std::string seen = "Z:" + done;
        // After about 30 s the result stays empty, as for a command that printed nothing.
        for (int waited = 0; waited < 30000; waited += 10) {
            if (GetFileAttributesA(seen.c_str()) != INVALID_FILE_ATTRIBUTES) {
                std::ifstream in(seen, std::ios::binary);
                out.assign(std::istreambuf_iterator<char>(in), {});
                break;
            }
            Sleep(10);
        }
        DeleteFileA(seen.c_str());
    }
    DeleteFileA(("Z:" + script).c_str());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

void ReadyForInput(const std::string& id)
{
    RunOnHost("timeout 10 xdotool windowfocus --sync " + id + " >/dev/null 2>&1");
}

std::string ThisProcessWindows()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, n);
    // Without a separator, npos + 1 is 0 and the whole name is kept.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    std::string narrow;
    for (wchar_t ch : name)  // test programs have ASCII names
        narrow += static_cast<char>(ch);
    return "--classname '" + narrow + "'";
}
