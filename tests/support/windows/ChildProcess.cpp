/*
 * Starts the test program again with "--zn-child", the part's name and its arguments, each quoted
 * so that the new process reads back the same texts. The process handle stays open until
 * destruction, and Kill and Wait work through it.
 */
#include <windows.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/windows/WideText.h"

namespace zntest {

namespace {

constexpr DWORD kKilled = 0xDEAD;

// One argument as the C runtime splits a command line again.
void AppendQuoted(std::wstring& line, const std::wstring& arg)
{
    line += L" \"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there they are doubled and one more escapes
        // the quote, so a\"b becomes a\\\"b. Elsewhere they are copied as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

ChildProcess::ChildProcess(const std::string& name, const ChildArgs& args)
{
    if (!FindChild(name))
        return;
    wchar_t program[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH * 4);
    // A length equal to the buffer size means the path was cut off.
    if (length == 0 || length >= MAX_PATH * 4)
        return;
    std::wstring line;
    AppendQuoted(line, program);
    AppendQuoted(line, L"--zn-child");
    AppendQuoted(line, Wide(name));
    for (const std::string& arg : args)
        AppendQuoted(line, Wide(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Under Wine on a busy machine a start is refused now and then (while the
    // process killed just before is still being taken down): try a few times.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        // The + 1 skips the space AppendQuoted puts before the first argument. CreateProcessW may
        // write to the command line, so it needs a mutable buffer.
        started = ::CreateProcessW(program, line.data() + 1, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process);
        if (!started)
            ::Sleep(200);
    }
    if (!started)
        return;
    ::CloseHandle(process.hThread);
    m_handle = process.hProcess;
    m_id = static_cast<long>(process.dwProcessId);
}

ChildProcess::~ChildProcess()
{
    if (Started() && !m_ended) {
        Kill();
        Wait();
    }
    if (m_handle)
        ::CloseHandle(m_handle);
}

void ChildProcess::Kill()
{
    if (Started() && !m_ended)
        ::TerminateProcess(m_handle, kKilled);
}

int ChildProcess::Wait()
{
    if (!Started() || m_ended)
        return m_result;
    DWORD code = kKilled;
    // kKilled marks a process ended by Kill, so m_result stays -1; a part returning that same
    // value would also read as killed.
    if (::WaitForSingleObject(m_handle, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(m_handle, &code) &&
        code != kKilled)
        m_result = static_cast<int>(code);
    m_ended = true;
    return m_result;
}

}  // namespace zntest
