#pragma once

namespace sandbox {

class DemoService;

// Every feature's demo module, in the order the demo service takes them (a module that asks
// another for data comes after it). The demo server and the whole-application tests use it.
void addDemoModules(DemoService& demo);

}  // namespace sandbox
