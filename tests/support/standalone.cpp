#include "standalone.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<void (*)()> &tidies()
{
   static std::vector<void (*)()> all;
   return all;
}

// What a test may change of the process besides its folder, and must leave as it found it.
struct process_state {
   mode_t mask = 0;
   std::vector<std::string> environment;
   std::vector<struct sigaction> actions = std::vector<struct sigaction>(NSIG);
   sigset_t blocked = {};
   std::vector<rlimit> limits = std::vector<rlimit>(RLIM_NLIMITS);
   std::set<int> descriptors;
};

std::set<int> open_descriptors()
{
   std::set<int> found;
   DIR *listing = opendir("/proc/self/fd");
   if (!listing)
      return found;
   const int own = dirfd(listing);
   while (const dirent *entry = readdir(listing)) {
      char *end = nullptr;
      long fd = strtol(entry->d_name, &end, 10);
      if (end != entry->d_name && *end == '\0' && fd != own)
         found.insert(static_cast<int>(fd));
   }
   closedir(listing);
   return found;
}

std::string descriptor_target(int fd)
{
   std::error_code error;
   return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

process_state capture()
{
   process_state state;
   state.mask = umask(0);
   umask(state.mask);
   for (char **variable = environ; *variable; variable++)
      state.environment.emplace_back(*variable);
   // A setenv may move a variable without changing it.
   std::sort(state.environment.begin(), state.environment.end());
   for (int sig = 1; sig < NSIG; sig++)
      sigaction(sig, nullptr, &state.actions[sig]);
   pthread_sigmask(SIG_BLOCK, nullptr, &state.blocked);
   for (int resource = 0; resource < RLIM_NLIMITS; resource++)
      getrlimit(resource, &state.limits[resource]);
   state.descriptors = open_descriptors();
   return state;
}

// The flags a program gives; the C library adds one of its own to every action it sets. The flags
// and the mask of a default or ignored signal are never used.
constexpr int ACTION_FLAGS =
    SA_NOCLDSTOP | SA_NOCLDWAIT | SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER | SA_RESETHAND;

int same_action(const struct sigaction &a, const struct sigaction &b)
{
   if (a.sa_handler != b.sa_handler)
      return 0;
   if (a.sa_handler == SIG_DFL || a.sa_handler == SIG_IGN)
      return -1;
   if ((a.sa_flags & ACTION_FLAGS) != (b.sa_flags & ACTION_FLAGS))
      return 0;
   for (int sig = 1; sig < NSIG; sig++)
      if (sigismember(&a.sa_mask, sig) != sigismember(&b.sa_mask, sig))
         return 0;
   return -1;
}

void put_environment_back(const std::vector<std::string> &was)
{
   clearenv();
   for (const std::string &variable : was) {
      size_t equals = variable.find('=');
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
   }
}

void put_back(const process_state &was)
{
   const process_state now = capture();
   if (now.mask != was.mask) {
      ADD_FAILURE() << "the test left the umask at 0" << std::oct << now.mask << ", not 0" << was.mask;
      umask(was.mask);
   }
   if (now.environment != was.environment) {
      std::string changed;
      for (const std::string &variable : now.environment)
         if (!std::binary_search(was.environment.begin(), was.environment.end(), variable))
            changed += " " + variable.substr(0, variable.find('='));
      for (const std::string &variable : was.environment)
         if (!std::binary_search(now.environment.begin(), now.environment.end(), variable))
            changed += " " + variable.substr(0, variable.find('='));
      ADD_FAILURE() << "the test left the environment changed:" << changed;
      put_environment_back(was.environment);
   }
   for (int sig = 1; sig < NSIG; sig++)
      if (!same_action(now.actions[sig], was.actions[sig])) {
         ADD_FAILURE() << "the test left the handling of signal " << sig << " (" << strsignal(sig)
                       << ") changed";
         sigaction(sig, &was.actions[sig], nullptr);
      }
   for (int sig = 1; sig < NSIG; sig++)
      if (sigismember(&now.blocked, sig) != sigismember(&was.blocked, sig)) {
         ADD_FAILURE() << "the test left signal " << sig << " (" << strsignal(sig) << ") "
                       << (sigismember(&now.blocked, sig) ? "blocked" : "unblocked");
         pthread_sigmask(SIG_SETMASK, &was.blocked, nullptr);
      }
   for (int resource = 0; resource < RLIM_NLIMITS; resource++)
      if (now.limits[resource].rlim_cur != was.limits[resource].rlim_cur ||
          now.limits[resource].rlim_max != was.limits[resource].rlim_max) {
         ADD_FAILURE() << "the test left resource limit " << resource << " changed";
         setrlimit(resource, &was.limits[resource]);
      }
   for (int fd : now.descriptors)
      if (!was.descriptors.count(fd)) {
         ADD_FAILURE() << "the test left descriptor " << fd << " open, on " << descriptor_target(fd);
         close(fd);
      }
   for (int fd : was.descriptors)
      if (!now.descriptors.count(fd))
         ADD_FAILURE() << "the test closed descriptor " << fd << ", which it had not opened";
}

std::vector<fs::path> entries(const fs::path &folder)
{
   std::vector<fs::path> found;
   std::error_code error;
   fs::directory_iterator entry(folder, error);
   for (; !error && entry != fs::directory_iterator(); entry.increment(error))
      found.push_back(entry->path());
   return found;
}

// A test may leave a folder it made unreadable or unwritable, which would keep it from going; a link
// is never followed out of the test's own files.
void open_up(const fs::path &name)
{
   std::error_code error;
   if (fs::symlink_status(name, error).type() != fs::file_type::directory)
      return;
   fs::permissions(name, fs::perms::owner_all, fs::perm_options::add, error);
   for (const fs::path &inside : entries(name))
      open_up(inside);
}

// 0 once the name is gone, with all it held.
int remove_whole(const fs::path &name)
{
   open_up(name);
   std::error_code error;
   fs::remove_all(name, error);
   return error ? -1 : 0;
}

class alone : public ::testing::EmptyTestEventListener {
 public:
   void OnTestProgramStart(const ::testing::UnitTest &) override
   {
      std::error_code error;
      started_in = fs::current_path(error);
      fs::path temporary = fs::temp_directory_path(error);
      std::string pattern = (temporary / "mines-test-XXXXXX").string();
      if (!error && mkdtemp(pattern.data()) && chdir(pattern.c_str()) == 0)
         own_folder = fs::canonical(pattern, error);
      // Without a folder of its own the tests would remove the game.cfg of whoever runs them.
      if (own_folder.empty()) {
         const std::string where = temporary.empty() ? "the temporary directory" : temporary.string();
         const std::string why = error ? error.message() : strerror(errno);
         fprintf(stderr, "cannot make a folder for the tests in %s: %s\n", where.c_str(), why.c_str());
         std::exit(1);
      }
   }

   void OnTestProgramEnd(const ::testing::UnitTest &) override
   {
      std::error_code error;
      fs::current_path(started_in, error);
      remove_whole(own_folder);
   }

   void OnTestStart(const ::testing::TestInfo &) override
   {
      found = capture();
      test_folder.clear();
      std::string pattern = (own_folder / "XXXXXX").string();
      if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
         const int why = errno;
         ADD_FAILURE() << "no folder of its own for the test: " << strerror(why);
         return;
      }
      test_folder = pattern;
   }

   void OnTestEnd(const ::testing::TestInfo &) override
   {
      std::error_code error;
      const fs::path tidy_in = test_folder.empty() ? own_folder : test_folder;
      if (fs::current_path(error) != tidy_in) {
         ADD_FAILURE() << "the test left the current directory in " << fs::current_path(error).string();
         fs::current_path(tidy_in, error);
      }
      for (void (*tidy)() : tidies())
         tidy();
      fs::current_path(own_folder, error);
      if (!test_folder.empty() && remove_whole(test_folder))
         ADD_FAILURE() << "the test's folder " << test_folder.string() << " cannot be removed";
      for (const fs::path &left : entries(own_folder)) {
         ADD_FAILURE() << "the test left " << left.filename().string() << " outside its folder";
         remove_whole(left);
      }
      put_back(found);
   }

 private:
   fs::path started_in;
   fs::path own_folder;
   fs::path test_folder;
   process_state found;
};

}   // namespace

void tidy_after_each_test(void (*tidy)()) { tidies().push_back(tidy); }

void run_each_test_alone() { ::testing::UnitTest::GetInstance()->listeners().Append(new alone); }
