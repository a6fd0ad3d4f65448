#pragma once
// The larger editor's automation object stands on the session bus: the editor is running
// when it owns the bus name below; GetAppPath is a method call on it.

#include <QString>

#include "base/Result.h"

namespace ProEditor {

inline constexpr const char *ServiceName = "Tarvik4.Plugin";
inline constexpr const char *ObjectPath = "/Plugin";
inline constexpr const char *InterfaceName = "Tarvik4.Plugin";

// Whether the editor's automation object is on the session bus.
bool IsRunning();

// The window test: class name contains "TfrmMain" and the title begins with
// "Tarvik Professional" or "Tarvik4" (both after trimming blanks and control characters).
bool IsEditorWindow(const QString &ClassName, const QString &Title);

// The editor's folder, below which its "HTMLFiles" folders live, asked through its
// GetAppPath method. A failure when the editor cannot be asked or answers with no folder.
TValueResult<QString> GetAppPath();

}  // namespace ProEditor
