#pragma once

namespace sandbox {

class DemoService;

// Every feature's demo module, in the order the demo service takes them (a module that asks
// another for data comes after it). The demo server and the whole-application tests use it.
void addDemoModules(DemoService& demo);
// What the demo mode adds across modules once they are loaded: the new consultant
// (13900139000) lists the demo consultant among its partners, so two windows can chat.
void linkDemoAccounts(DemoService& demo);

}  // namespace sandbox
