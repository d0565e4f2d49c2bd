// Compiling and linking a GL program from vertex and fragment source, shared by the 3D renderer
// and the interface pass. Needs a current GL context.
#pragma once

#include <string>

namespace encore {

/// The linked program's GL name, or 0 with `error` describing the compile or link failure.
unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

} // namespace encore
