#include "board/TiloRadio.h"

TiloRadio::TiloRadio(const std::string&, int) {}

TiloRadio::~TiloRadio() {}
