/*
 * Passes four scene entry points straight on to the shared GameManager and holds no state of its
 * own.
 */
#include "core/OrvDemo.h"

#include "core/GameManager.h"

namespace iron {

void OrvDemo::TaskComplete() { GameManager::Instance().TaskComplete(); }
void OrvDemo::GameLoose(int index) { GameManager::Instance().GameLoose(index); }
void OrvDemo::PauseTimer() { GameManager::Instance().PauseTimer(); }
void OrvDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }

const MethodTable& OrvDemo::Methods() const {
  // Built on the first call and shared by every instance, so the returned reference stays valid;
  // Script's table is linked in as the second member.
  static const MethodTable table{
      {Method<&OrvDemo::TaskComplete>("TaskComplete"), Method<&OrvDemo::GameLoose>("GameLoose"),
       Method<&OrvDemo::PauseTimer>("PauseTimer"), Method<&OrvDemo::ResumeTimer>("ResumeTimer")},
      &Script::Methods()};
  return table;
}

}  // namespace iron
