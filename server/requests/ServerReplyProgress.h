// ServerReplyProgress: the progress gauge of a process serving a client. A handler that answers its
// request with progress makes an ACadran_Reseau for it; while it lives, the engine's gauge in that
// process is this one. Its first update, once the update interval has passed, sends the opening
// reply (status 0, the total); each later one sends a progress message outside the framing and
// takes the client's answer without ever waiting for it: an answer not there yet holds the next
// message back, so a slow client only delays its own gauge. An answer of -1 (or a broken
// connection) stops the engine's work at its next check. Close sends the closing message (head the
// operation's error, value -1) and takes its answer; a gauge that never started answers instead an
// empty reply whose status is the error. Between updates the process gives way to other clients
// whose requests arrive.
#pragma once

#include <cstdint>

#include "toolbox/views/ACadran.h"

// While it lives, the running process's hold count is raised; its end clears the process's yield
// flag, which the fairness step sets after a long run without yielding.
class ACadran_Reseau : public ACadran {
 public:
  static constexpr uint32_t kDefaultNetworkUpdateTicks = 60;

  ACadran_Reseau();
  ~ACadran_Reseau() override;  // closed with kBadRequestData when the handler did not close it

  // Progress gives the position out of the total; at most once per update interval it reaches
  // the client.
  // The client asked to stop, or its connection broke.
  bool Stopped() const { return fStopped; }
  bool Started() const { return fStarted; }
  // Ends the exchange with the operation's error: true when the request's own bytes are to follow
  // (no error, connection sound). Work the client stopped ends with kOperationStopped.
  bool Close(int16_t error);

 private:
  enum class State { kIdle, kAwaitingAnswer };
  void Update(bool totalChanged) override;
  void Exchange(int32_t position);
  bool TakeAnswer();
  void GiveWay();

  int16_t fProcess = 0;
  bool fStarted = false;
  bool fClosed = false;
  bool fStopped = false;
  State fState = State::kIdle;
  uint8_t fAnswer[2] = {};
  int32_t fAnswerBytes = 0;
  uint32_t fLastYield = 0;
};

// The gauge of the running process, null when it has none.
ACadran_Reseau* CurrentNetworkGauge();
// The engine's gauge reaches the running process's network gauge when there is one, else the gauge
// installed before (the server's own display); installed with the request handlers.
void InstallReplyProgressHooks();
// The ticks between two updates that reach the client (60 unless set; 0: every update).
void SetNetworkGaugeInterval(uint32_t ticks);
