// The developer accounts whose games the promotion panel shows; each name is also the name of
// the account's resources.
#pragma once

namespace iron {

enum class Developers { Velmora = 0, Tarnik = 1, Olvenrue = 2, Prastel = 3, Ductavia = 4 };

inline const char* DevelopersName(Developers d) {
  switch (d) {
    case Developers::Velmora: return "Velmora";
    case Developers::Tarnik: return "Tarnik";
    case Developers::Olvenrue: return "Olvenrue";
    case Developers::Prastel: return "Prastel";
    case Developers::Ductavia: return "Ductavia";
  }
  return "Velmora";
}

}  // namespace iron
