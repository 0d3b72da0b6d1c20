#pragma once
// Without TZ in the environment the C library reads /etc/localtime again for every
// local date and time it converts, which makes reading thousands of dated rows slow.
// PreparaFusoHorario, called first thing in main, points TZ at that same file once, so
// the zone is read a single time; an existing TZ is left as it is.
void PreparaFusoHorario();
