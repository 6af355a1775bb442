// BackupServerFixture: the items database of the server shell's fixture served by a real server, with
// what the backup tests do with it: records packed from a key, a client's work in a process of its
// own, and the settings file written before the server starts.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/connection/ClientRecordHooks.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupSettings.h"
#include "toolbox/system/ProgramKind.h"

constexpr int16_t kItemsTable = 1;

// The packed record of key: its key and a name of `nameBytes` characters ("item " and the key when 0).
inline std::vector<uint8_t> PackedItem(int32_t key, size_t nameBytes = 0) {
  std::string name = "item " + std::to_string(key);
  if (nameBytes != 0) {
    name.assign(nameBytes, 'a');
    for (size_t i = 0; i < name.size(); i += 7) name[i] = char('a' + (uint32_t(key) * 2654435761u + i) % 26);
  }
  Fields f;
  f.W(1).W(2).L(key).L(int32_t(name.size())).Bytes(name);
  return f.bytes;
}

class BackupServerFixture : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
  }

  // Starts the client's work in a process of its own (exit status 10 when it cannot log in).
  template <typename Work>
  pid_t StartClient(Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
      ShellServerConnection connection(port);
      _exit(connection.open ? work(connection) : 10);
    }
    return pid;
  }
  static int Reaped(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
  // Runs the client's work in a process of its own; its exit status.
  template <typename Work>
  int InClient(Work work) {
    return Reaped(StartClient(work));
  }

  // The journal "Base.Q9L" beside the data file turned on by a client.
  void TurnJournalOn() {
    const int status = InClient([](ShellServerConnection& c) {
      const std::string name = "Base.Q9L";
      const uint8_t length = uint8_t(name.size());
      Fields journal;
      journal.Put(&length, 1).Bytes(name);
      return c.Send(kRequestChangeJournal, journal).status == 0 ? 0 : 11;
    });
    ASSERT_EQ(status, 0) << "the journal was not turned on:\n" << output;
  }

  // The settings file of the items database, from the defaults changed by `change`.
  template <typename Change>
  void WriteSettings(Change change) {
    BackupDatabasePlace place;
    place.folder = folder.Path() + "/";
    place.dataFile = folder / "Base.Q9D";
    place.structureFile = folder / "Base.Q9B";
    BackupSettings settings;
    SetDefaultBackupSettings(settings, place);
    change(settings);
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(place), place, settings, &problem), 0) << problem;
  }

  // The server started with daily backups at 1:00 into "sets", one backup asked for and made.
  void ServeAfterOneDailyBackup() {
    WriteSettings([&](BackupSettings& s) {
      s.destinationFolder = folder / "sets/";
      s.frequency = kFrequencyDaily;
      s.dailyEvery = 1;
      s.dailyHour = 3600;
    });
    std::filesystem::create_directories(folder / "sets");
    StartServer();
    const int backup =
        InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
    ASSERT_EQ(backup, 0) << output;
  }

  // The work in a client program of its own, forked: the client's hooks of records and backups, its
  // connection to the server open (exit status 10 when it cannot open). The work's failures show in
  // its output; its exit status is 1 when it had any, else what the work answers.
  int InClientProgram(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      SetProgramIsServer(false);
      InstallClientRecordHooks();
      InstallClientBackupHooks();
      const std::string address = "127.0.0.1," + std::to_string(port);
      if (OpenProcessConnection(address.c_str(), "Designer", "") != 0) _exit(10);
      const int status = work();
      CloseAllServerConnections();
      std::fflush(stdout);
      _exit(::testing::Test::HasFailure() ? 1 : status);
    }
    return Reaped(pid);
  }
};
