#pragma once

#include <span>

#include <orvik/core/rom_code_reader.h>

#include "rom_code_shapes.h"

namespace orvik {

// Whether a reading is what a real device holds: a family code in the table, and no more
// zeros at its serial's least significant end than at its most significant one, where a
// serial's unused bytes stand (last in wire order).
bool IsPlausible(const Reading& reading);

// Evidence decides between the readings of one text, in this order:
// 1. a right check byte; a reading in one of several notations that fit counts only where
//    it is plausible, and one the other way round only where its serial's zeros also stand
//    last, so that a typo never reads right by chance;
// 2. where the serial's zeros stand;
// 3. the notation's convention (its tool's case, its order, a check byte it never leaves out);
// where none decides, the first reading, marked uncertain with the next. Written into `found`
// field by field, where the caller keeps it (a result returned as a value is put together
// from narrow stores that its copy's wide loads stall on); its position and length are left
// for the caller.
void DecideReading(std::span<const Reading> readings, FoundRomCode& found);

}  // namespace orvik
