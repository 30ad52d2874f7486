// Runs the real program as a child process, from a folder laid out like an installation.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the program with raw byte arguments (QProcess would re-encode them).
RunResult runProgram(const QString& program, const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const QByteArray path = QFile::encodeName(program);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.constData()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_QUICK_BACKEND", "software", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execv(path.constData(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    RunResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A folder with the program and, when given, an application library in data/.
QString installInto(const QTemporaryDir& dir, const QString& library)
{
    const QString program = dir.filePath(QStringLiteral("varnoq"));
    QFile::copy(QStringLiteral(VARNOQ_HOST_EXE), program);
    if (!library.isEmpty()) {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        QFile::copy(library, dir.filePath(QStringLiteral("data/app.so")));
    }
    return program;
}

} // namespace

TEST(HostProcess, ArgumentsReachTheEntryPointAsUtf8WithoutTheProgramName)
{
    QTemporaryDir dir;
    const QString program = installInto(dir, QStringLiteral(VARNOQ_ECHO_APP));
    const RunResult run = runProgram(program, {"kopi", "\xff\xfe", "Ä", "--close"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("ARGC 4\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ARG 0 [6b6f7069]\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ARG 1 []\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ARG 2 [c384]\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("PLUGINS file_selector secure_storage bluetooth_printer sqlite_loader url_launcher "
                              "share_sheet\n"),
        std::string::npos)
        << run.output;
}

TEST(HostProcess, MissingApplicationLibraryExitsWithOne)
{
    QTemporaryDir dir;
    const QString program = installInto(dir, QString());
    const RunResult run = runProgram(program, {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.empty()) << run.output;
}

TEST(HostProcess, RealApplicationStartsOnAFreshDataFolder)
{
    QTemporaryDir dir;
    QTemporaryDir data;
    const QString program = installInto(dir, QStringLiteral(VARNOQ_REAL_APP));
    // The real application never closes by itself: a window that reports no
    // error within the first seconds, then is killed, has started. On a
    // fresh data folder it registers a draft store and opens its file on the
    // way to the gate.
    const QByteArray path = QFile::encodeName(program);
    const QByteArray dataHome = QFile::encodeName(data.path());
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_QUICK_BACKEND", "software", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("XDG_DATA_HOME", dataHome.constData(), 1);
        execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    QStringList stores;
    QDir support(data.filePath(QStringLiteral("Varnoq/Varnoq")));
    // Polls for the store file, at most 30 s.
    for (int i = 0; i < 300 && stores.isEmpty(); ++i) {
        usleep(100 * 1000);
        stores = support.entryList({QStringLiteral("store-local-*.db")}, QDir::Files);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(support.exists(QStringLiteral("system.db")));
    EXPECT_EQ(stores.size(), 1) << support.path().toStdString();
}
