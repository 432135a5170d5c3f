// Key codes: the character code of a key that has one (Ctrl with a letter
// gives 1 to 26), 256 + the PC scan code of one that has not, 0 for no key.
// Ctrl-Q always arrives as Esc.
#pragma once

namespace tv::key {

constexpr int none = 0;
constexpr int ctrl_d = 4;
constexpr int ctrl_e = 5;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int ctrl_enter = 10;  // also Ctrl-J, which terminals can send
constexpr int enter = 13;
constexpr int ctrl_n = 14;
constexpr int ctrl_s = 19;
constexpr int ctrl_x = 24;
constexpr int ctrl_y = 25;
constexpr int esc = 27;
constexpr int shift_tab = 271;
constexpr int f1 = 315;  // F1..F10 = 315..324
constexpr int f2 = 316;
constexpr int f3 = 317;
constexpr int f4 = 318;
constexpr int f5 = 319;
constexpr int f6 = 320;
constexpr int f7 = 321;
constexpr int f8 = 322;
constexpr int f9 = 323;
constexpr int f10 = 324;
constexpr int home = 327;
constexpr int up = 328;
constexpr int pgup = 329;
constexpr int left = 331;
constexpr int right = 333;
constexpr int end = 335;
constexpr int down = 336;
constexpr int pgdn = 337;
constexpr int ins = 338;
constexpr int del = 339;
constexpr int shift_f1 = 340;  // ..349
constexpr int ctrl_f1 = 350;   // ..359
constexpr int alt_f1 = 360;    // ..369
constexpr int ctrl_end = 373;
constexpr int ctrl_home = 375;

}  // namespace tv::key
