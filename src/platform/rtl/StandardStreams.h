#pragma once

namespace platform {

// Standard input, output and error belong to whoever started the program. A launcher may start it
// with some of them closed; the first descriptors the program opens would then take their numbers,
// and whatever writes to "standard error" (the toolkit's warnings, the end line) would write into
// the program's own pipes and files. Opens each of descriptors 0-2 that is closed on /dev/null; called
// first thing, before anything else opens a descriptor. One that cannot be opened stays closed.
void openClosedStandardStreams() noexcept;

} // namespace platform
