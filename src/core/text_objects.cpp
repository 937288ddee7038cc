// Owner of the global text objects.
#include "core/text_objects.h"

void createTextObjects()
{
}

void deleteTextObjects()
{
}
