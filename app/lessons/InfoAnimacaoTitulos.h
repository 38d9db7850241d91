/*
 * Holds the settings of one help step as plain data and binds each of them to a text key in
 * describe. ObjetosAnimacaos keeps these records in a vector whose order is the order of the
 * steps.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora::app {

// One step of a help script, acting on the active scene object named NomeObjt.
struct InfoAnimacaoTitulos {
    std::string NomeObjt;
    // Separate flags rather than one enum, so the type lets several be on in the same step; all
    // start off.
    bool Rotacao = false;
    bool AnimaTween = false;
    bool Ativado = false;
    bool AnimacaoAtivacao = false;
    bool Desativado = false;
    bool DesativaGO = false;
    bool AnimacaoSprite = false;
    bool Texto = false;
    std::string StrTexto;
    // No initialiser here, unlike the flags and times: a step that leaves these out gets the
    // defaults of their own types.
    Vec3 ValoresRotacao;
    Vec2 PosiAnimacaoTween;
    Color Cor;
    // Seconds: the slide's duration and its delay; together they are the pause after the step.
    float TempoAnimacao = 0;
    // A slide of 0.5 after a delay of 0.25 gives a pause of 0.75 seconds.
    float TempoEspera = 0;

    // C++ does not list members by itself, so a new member stays out of the table until it gets a
    // line here.
    static void describe(TypeTable<InfoAnimacaoTitulos>& t) {
        t.field("NomeObjt", &InfoAnimacaoTitulos::NomeObjt)
            .field("Rotacao", &InfoAnimacaoTitulos::Rotacao)
            .field("AnimaTween", &InfoAnimacaoTitulos::AnimaTween)
            .field("Ativado", &InfoAnimacaoTitulos::Ativado)
            .field("AnimacaoAtivacao", &InfoAnimacaoTitulos::AnimacaoAtivacao)
            .field("Desativado", &InfoAnimacaoTitulos::Desativado)
            .field("DesativaGO", &InfoAnimacaoTitulos::DesativaGO)
            .field("AnimacaoSprite", &InfoAnimacaoTitulos::AnimacaoSprite)
            .field("Texto", &InfoAnimacaoTitulos::Texto)
            .field("StrTexto", &InfoAnimacaoTitulos::StrTexto)
            .field("ValoresRotacao", &InfoAnimacaoTitulos::ValoresRotacao)
            .field("PosiAnimacaoTween", &InfoAnimacaoTitulos::PosiAnimacaoTween)
            .field("Cor", &InfoAnimacaoTitulos::Cor)
            .field("TempoAnimacao", &InfoAnimacaoTitulos::TempoAnimacao)
            .field("TempoEspera", &InfoAnimacaoTitulos::TempoEspera);
    }
};

} // namespace lumora::app
