// The show's schedule handed to the start-up (the table itself is in fx/schedule.h).
#include "fx/schedule.h"

Schedule showSchedule()
{
    return {timeline, TIMELINE_ROWS, &puffPtsFx.color, SHOW_LENGTH};
}
