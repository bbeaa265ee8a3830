#pragma once

// Makes the window's own widget kinds readable to a screen reader, which otherwise sees a label
// or a group box as a blank area with no name: a label reads as its caption, and one with a
// click handler is a button to a screen reader, which can press it; a group box reads as its
// caption.
void makeControlsAccessible();
