#pragma once

#include <string>

#include "services/support/script_package.h"

namespace stage {

class UIBehaviour;

/// The engine with Lua, the UI root and the window manager, a script module "UI" whose calls note what reaches them
/// (`Calls`), and the window manager's update after each frame, as the entry object runs it.
class UIFixture : public ScriptPackageTest {
protected:
    UIFixture();

    /// A UI table row for each window template "bundles/ui/<name>.template.json", and an empty UIFx table unless
    /// the test adds its own.
    UIFixture& Window(const std::string& name, const std::string& templateJson, const std::string& openAni = "",
                      const std::string& closeAni = "");
    /// Mounts, starts Lua, the languages and the window manager.
    void Start(bool withUIFxTable = true);
    /// Creates the window synchronously and gives it.
    UIBehaviour* Create(const std::string& name);
    void Run(const std::string& code);
    /// How many times the script noted `what`.
    int Calls(const std::string& what);

private:
    std::string _uiRows;
};

}  // namespace stage
