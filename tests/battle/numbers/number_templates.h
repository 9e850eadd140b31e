#pragma once

#include <string>

namespace stage {

class PackageMaker;

/// The three floating-number templates in the bundle "ui" ("DamageUI", "CureUI", "DodgeUI"), as the sample has them;
/// returns their UI table rows, without the header.
std::string AddNumberTemplates(PackageMaker& maker);

}  // namespace stage
