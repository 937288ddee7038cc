// The one instance of every effect, as the timeline sees it. Each is defined in its own
// fx_*.cpp; the schedule names them all, so a name declared here and not defined fails to link.
#pragma once

class Fx;

extern Fx& startTextsFx;
extern Fx& logoPtsFx;
extern Fx& ostrelFx;
extern Fx& quorvFx;
extern Fx& bramskFx;
extern Fx& vopFx;
extern Fx& plimsoFx;
extern Fx& wendrixFx;
extern Fx& zarnelFx;
extern Fx& endTextsFx;
