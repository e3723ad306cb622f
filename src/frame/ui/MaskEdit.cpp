#include "frame/ui/MaskEdit.h"

#include "moc_MaskEdit.cpp"
