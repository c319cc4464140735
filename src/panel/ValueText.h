#pragma once
// The texts the value labels show for a track bar position.
#include <string>

namespace quill {

// "50", "-540".
std::string integerText(int v);
// position / 100 with two decimals and '.': "0.50", "10.00".
std::string hundredthsFixed(int position);
// position / 100 in shortest form with the given separator: "1", "1.5", "-0.25".
std::string hundredthsGeneral(int position, char decimalSeparator);
// position / 1000 in shortest form: "0.1", "5".
std::string thousandthsGeneral(int position, char decimalSeparator);
// The position itself in shortest real form.
std::string unitsGeneral(int position, char decimalSeparator);

}  // namespace quill
