// The frame icons of the analysis windows, one small picture per kind, drawn in code:
// measurement a ruler over a readout table, tabular data the rows of a table, power
// spectrum the bars of a spectrum, arithmetic a plus and minus sign over a trace, bus
// analysis a square wave in a decoded frame box. Each kind's AnalysisKind names its own.
// User-interface thread only (a QGuiApplication must exist).
#pragma once

#include <QIcon>

QIcon MeasurementIcon();
QIcon TabularIcon();
QIcon PowerSpectrumIcon();
QIcon ArithmeticIcon();
QIcon BusIcon();
