#include "frame/ui/ModalForms.h"

#include "moc_ModalForms.cpp"
