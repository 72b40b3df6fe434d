#include "board/TiloTarget.h"

TiloTarget::TiloTarget(const std::string&) {}

TiloTarget::~TiloTarget() {}
