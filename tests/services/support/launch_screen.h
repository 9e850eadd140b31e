#pragma once

#include "support/package_maker.h"

namespace stage {

/// A launch screen of the packaged form: the panel, its line of text and its dialog with OK and close, and texts in
/// the English section; `texts` false leaves the text file out.
void AddLaunchScreen(PackageMaker& maker, bool texts = true);

}  // namespace stage
