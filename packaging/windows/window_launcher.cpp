// Plays the installed game in a window, in the folder this is started in. Allegro reads the first
// allegro.cfg it finds, beside the game and then in the folder that ALLEGRO names; the installed game
// has none beside it and plays on the full screen unless ALLEGRO names the window's. A player who
// has set ALLEGRO has chosen already.
#include <windows.h>

#include <string>

static constexpr DWORD LONGEST_PATH = 32768;   // in UTF-16 units, as Windows counts
static constexpr int EXIT_NOT_STARTED = 1;

static std::wstring own_folder()
{
   std::wstring path(LONGEST_PATH, L'\0');
   path.resize(GetModuleFileNameW(nullptr, path.data(), LONGEST_PATH));
   return path.substr(0, path.find_last_of(L'\\'));
}

int main()
{
   std::wstring folder = own_folder();
   if (GetEnvironmentVariableW(L"ALLEGRO", nullptr, 0) == 0)
      SetEnvironmentVariableW(L"ALLEGRO", (folder + L"\\window").c_str());

   std::wstring game = folder + L"\\mines.exe";
   std::wstring command = L"\"" + game + L"\"";
   STARTUPINFOW startup = {};
   startup.cb = sizeof startup;
   PROCESS_INFORMATION process = {};
   if (!CreateProcessW(game.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
      std::wstring message = L"Mines could not be started: " + game;
      MessageBoxW(nullptr, message.c_str(), L"Mines", MB_OK | MB_ICONERROR);
      return EXIT_NOT_STARTED;
   }
   CloseHandle(process.hThread);
   CloseHandle(process.hProcess);
   return 0;
}
