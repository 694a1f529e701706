/*
 * Raises SIGTERM and SIGINT in the test process itself and checks that a TerminationSignals object
 * keeps each one until a single Take collects it.
 */
#include "shell/termination_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace velmora {
namespace {

TEST(TerminationSignals, TermAndIntReachTheEventLoopInsteadOfEndingTheProcess) {
  TerminationSignals signals;
  ASSERT_TRUE(signals.installed());
  EXPECT_FALSE(signals.Take());
  for (int signal : {SIGTERM, SIGINT}) {
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(signals.Take()) << signal;
    EXPECT_FALSE(signals.Take()) << "each signal is taken once";
  }
}

}  // namespace
}  // namespace velmora
