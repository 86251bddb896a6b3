#pragma once
// `boxing types [NAME]`: the reference of the registered types, or of one.

#include <ostream>
#include <string>

// Prints the whole reference (NAME empty) or one type's entry. Returns the exit status: 0 printed,
// 2 when no type has that name (the error, with the nearest names, goes to `err`).
int RunTypes(const std::string& name, std::ostream& out, std::ostream& err);
