// ToolkitNotices: the 50-byte notice a toolkit page sends once it has stored its objects (kind 7,
// the page's subject in byte 2), which the server passes to every other client, and the taking of
// those that reached this client with the replies of its server. A program without a server (the
// server program itself) neither sends nor receives any.
#pragma once

#include <cstdint>
#include <functional>

constexpr uint8_t kNoticeSubjectUsers = 0;
constexpr uint8_t kNoticeSubjectGroups = 1;

// Does nothing while the received notices are applied, so that a reload never sends one again.
void SendToolkitChangeNotice(uint8_t subject);
// Each toolkit notice received since the last call, oldest first, given to `apply` by its subject;
// the client's other design notices stay for their readers.
void ApplyToolkitNotices(const std::function<void(uint8_t subject)>& apply);
